#pragma once
// The external web pages the front end opens, in one place. Every address is http or https; the
// device service refuses anything else, so a mistyped setting is logged, never run.
namespace tarmac::web_links {

// The privacy policy: the privacy screen's link button passes this address, the menu opens it too.
inline constexpr const char* kPrivacyPolicy = "https://tarmac.example.com/privacy-policy";
// This game's page in the store ("rate us").
inline constexpr const char* kStorePage =
    "https://store.example.com/apps/details?id=com.example.tarmac";
// The maker's developer page in the store ("more games").
inline constexpr const char* kDeveloperPage = "https://store.example.com/apps/developer?id=Example";
// The store pages of the two games the menu promotes.
inline constexpr const char* kPromotedGame1 =
    "https://store.example.com/apps/details?id=com.example.citybus";
inline constexpr const char* kPromotedGame2 =
    "https://store.example.com/apps/details?id=com.example.truckpark";

}  // namespace tarmac::web_links
