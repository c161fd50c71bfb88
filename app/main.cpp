// The nolvex executable: everything happens in the application's entry.
#include "app/Nolvex.App.h"

int main(int argc, char** argv) { return Nolvex::RunProgram(argc, argv); }
