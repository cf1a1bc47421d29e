#pragma once

/// Marks a component that takes part in back-key handling. It carries no operations: the panel
/// manager decides what the back key does to the top panel.
class IBackButtonHandler {
public:
    virtual ~IBackButtonHandler() = default;
};
