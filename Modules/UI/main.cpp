/*
 * Creates the application from the command line and returns the exit code of RunProgram.
 */
#include "Modules/UI/Application/Application.h"
#include "Modules/UI/Startup/ProgramStart.h"

int main(int argc, char* argv[])
{
    tsr::ui::Application application(argc, argv);
    return tsr::ui::RunProgram(application);
}
