import std.stdio;
import std.algorithm : sum;

/// Prints the sum of the numbers given.
void main(string[] args)
{
    import std.conv : to;
    auto total = args[1 .. $].map!(to!int).sum;
    writeln("total: ", total);
}
