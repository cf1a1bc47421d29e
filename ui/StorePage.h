#pragma once

/// The game's page in the store, opened from the rate, settings and update panels.
class StorePage {
public:
    StorePage() = delete;

    static constexpr const char* kUrl = "market://details?id=marlo.tiltwit.plumfable";
    /// Opens the page; the outcome is not checked (a failure is only logged).
    static void Open();
};
