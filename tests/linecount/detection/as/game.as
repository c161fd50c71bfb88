#include "common.as"

// Called once when the module is loaded.
void main()
{
    int total = 0;
    for (int i = 0; i < 10; i++)
        total += i;
    print("total: " + total + "\n");
}

bool isEven(int n) { return n % 2 == 0; }
