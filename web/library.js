// JS the page's game links against. SDL 2.26's sound calls two of emscripten's helpers that
// emscripten 3.1.6 does not bring in by itself: depending on them here brings them in.
mergeInto(LibraryManager.library, {
  stepwise_web_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  stepwise_web_audio_helpers: function () {},
});
