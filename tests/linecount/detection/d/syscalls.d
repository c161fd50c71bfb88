#!/usr/sbin/dtrace -s
/* Count system calls by process name. */
#pragma D option quiet

syscall:::entry
{
    @calls[execname] = count();
}

END
{
    printa("%-20s %@d\n", @calls);
}
