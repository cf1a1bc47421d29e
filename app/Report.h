#pragma once

#include <nlohmann/json.hpp>

#include <string>

/// The state of the run as the automation report gives it: frame, time, playLevel, gameState,
/// panel, home, timeScale, record, prefs and errors. Facts the game has not published are null.
nlohmann::json BuildReport();
/// Writes the report; false (logged) when the file cannot be written.
bool WriteReport(const std::string& file);
