// Where the end-to-end tests find the program, the probe and their helpers.
#pragma once

// Where the tests find what they run in this build tree. The build writes
// them into a file of their own, so that the tests' objects are the same in
// every clone and a compiler cache shared by clones serves them.
extern const char* const ProgramPath;      // the program built here
extern const char* const ProbePath;        // placement_probe
extern const char* const SystemPython;     // Debian's python3, with the GObject bindings
extern const char* const AtspiReaderPath;  // atspi-reader.py
extern const char* const OrcaLauncherPath; // orca-launch.py

// For the Windows program's tests, in a file of their own too (WindowsPaths.cpp).
extern const char* const WindowsPackagesDir; // what scripts/package windows made for them
extern const char* const WineTemplate;       // the Wine prefix each test copies
extern const char* const WindowProbePath;    // windows/WindowProbe.cpp, built
extern const char* const WineRunPath;        // scripts/wine-run
extern const char* const MakeMsiPath;        // packaging/windows/make-msi
