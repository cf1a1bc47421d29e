#pragma once

/// The game's page in the store, opened from the rate, settings and update panels: the setting
/// "storeUrl" (the store app's link), else "storeWebUrl" (the same page on the web) where the
/// store app's link has no handler.
class StorePage {
public:
    StorePage() = delete;

    static constexpr const char* kUrl = "market://details?id=marlo.tiltwit.plumfable";
    /// Opens the page; when nothing here can, a toast says so. The caller does not wait for it.
    static bool Open();
};
