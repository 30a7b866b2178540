#pragma once
// The start record that the program's entry point hands to game main.

#include <string>

struct cAppParams {
    void* instance = nullptr;       // module instance (unused here)
    int showCommand = 1;            // how to show the window (1: normal)
    void* parentWindow = nullptr;   // 0: a top-level window
    const char* commandLine = "";   // the arguments, without the program name
    bool singleInstance = true;     // refuse to start while another instance runs
    // With singleInstance: the folder of the player's saved games, which one
    // running copy holds whatever its runtime folder (empty: none).
    std::string dataFolder;
};

// The command line of a start: argv[1..] joined by single blanks.
std::string JoinCommandLine(int argc, const char* const* argv);
// True when `text` occurs anywhere in the command line ("-pack").
bool CommandLineContains(const char* commandLine, const char* text);
