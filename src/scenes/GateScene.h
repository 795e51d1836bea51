#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// The privacy-policy page the gate's link opens: the maker's page at the path
// "/privacypolicy.php".
inline constexpr const char* kPrivacyPolicyUrl = "https://quintaro.example/privacypolicy.php";

// The privacy gate "gate", the app's start scene (list position 0).
void registerGateScene(engine::Runtime& runtime);

} // namespace scenes
