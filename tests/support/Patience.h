#pragma once

// How long a test waits for the window system to do what it was asked: long
// enough for the sanitizer build on a machine whose cores are all busy. A
// passing test never waits this out.
constexpr int PatienceMs = 60'000;
