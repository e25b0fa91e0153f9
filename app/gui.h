#pragma once

/// Runs the window until it closes; returns the application's exit code.
int RunGui(int argc, char **argv);
