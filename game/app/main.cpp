// The program's entry point: the heap set up, the command line and the start
// record for game main, then the exit pass that deletes every service.
#include <string>

#include "engine/app/cAppParams.h"
#include "engine/core/Singletone.h"
#include "game/app/GameMain.h"
#include "platform/system/Process.h"

int main(int argc, char** argv)
{
    platform::PrepareHeap();
    std::string commandLine = JoinCommandLine(argc, argv);
    cAppParams params;
    params.instance = nullptr;
    params.showCommand = 1;
    params.parentWindow = nullptr;
    params.commandLine = commandLine.c_str();
    params.singleInstance = true;
    int result = GameMain(&params);
    DeleteAllSingletons();
    return result;
}
