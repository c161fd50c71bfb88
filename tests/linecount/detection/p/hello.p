#include <console>

// Prints a greeting.
main()
{
    new name[] = "world";
    printf("Hello, %s\n", name);
}
