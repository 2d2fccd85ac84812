// krevoimg-cli: converts a picture to a Krevo text-art document from the command line.
#include "cli/cli_run.h"

int main(int argc, char** argv)
{
    return CliMain(argc, argv);
}
