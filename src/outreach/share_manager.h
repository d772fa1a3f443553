#pragma once
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/sequence.h"

namespace sw {
class AndroidBridge;
class Button;
}  // namespace sw

namespace stepwise {

// The share button: sends an invitation to get the game through the phone's share sheet,
// then waits for the player to come back before it shares again.
class ShareManager : public sw::Component {
public:
    sw::Ref<sw::Button> shareButton;
    bool isFocus = false;
    bool isProcessing = false;

    static constexpr const char* kSubject = "Can you complete all the levels at one go";
    static constexpr const char* kTitle = "Share your high score";
    // The message: the invitation, then the store page.
    static std::string messageFor(const std::string& storePage);

    void start() override;
    void onApplicationFocus(bool focused) override { isFocus = focused; }

    void ShareText();
    sw::Sequence ShareTextInAnroid();

private:
    void sendIntent(sw::AndroidBridge& bridge);
};

}  // namespace stepwise
