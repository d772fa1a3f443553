#pragma once

// The tags the game's rules test, each named once. assets/project.json declares every tag a
// scene may use ("tags"), and a scene with any other is refused as it loads.
namespace stepwise::tags {

inline constexpr const char* kExitGround = "ExitGround";
inline constexpr const char* kExitGroundAtLastLevel = "ExitGroundAtLastLevel";
inline constexpr const char* kEmoji = "Emoji";
inline constexpr const char* kHitBox = "HitBox";
inline constexpr const char* kUpArrow = "UpArrow";
inline constexpr const char* kLeftArrow = "LeftArrow";
inline constexpr const char* kRightArrow = "RightArrow";
inline constexpr const char* kDamageThings = "DamageThings";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kDraggable = "Draggable";

}  // namespace stepwise::tags
