#pragma once

namespace sw {

class Host;

// The game's side of its page (web/stepwise.html): outside addresses, sharing and the
// clipboard through the browser, the sound opened at the first tap or key, the back gesture
// as the back key, and a read-only view of the game's state for the page's tests.
void webPageAttach(Host& host);
void webPageShown();  // the first frame is on screen: the loading bar goes
void webPageEnded();  // the game quit

}  // namespace sw
