#pragma once
#include <functional>
#include <string>

namespace sw {

// The player's folder in a page lives in memory and is mounted on IndexedDB (the page's
// pre-run script mounts it and reads it back before main). A file written there is stored
// only once the folder is synced, which is asynchronous: a write notes the change, and the
// sync starts at the end of that frame. Whoever must not report a file saved before it is
// stored waits for the sync that started after its write.
void webFilesChanged();
// Called once every change noted before this call is in IndexedDB (true), or the sync that
// carried it failed (false, with the browser's reason).
void webAfterStored(std::function<void(bool ok, const std::string& error)> done);
// Starts a sync if anything changed since the last one started; one runs at a time.
void webStoreChanges();
// Told of every sync that failed (the browser's reason), whoever waits for it or not.
void webOnStoreFailure(std::function<void(const std::string& error)> report);
// Nothing changed since the last sync started, and none is running.
bool webStoreIdle();
// This tab holds the browser's lock on the folder (taken before main), so it is the one tab that
// writes it; a tab that does not reads the folder and never stores into it.
bool webFolderHeld();
// What the page's first read of the folder said, "" if it went well.
std::string webStoreLoadProblem();

}  // namespace sw
