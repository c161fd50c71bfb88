using System;

namespace Hello
{
    // Entry point.
    internal static class Program
    {
        private static void Main(string[] args)
        {
            Console.WriteLine($"Hello, {string.Join(" ", args)}");
        }
    }
}
