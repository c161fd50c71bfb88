/* Trace the calls of one function of a Python program. */
python$target:::function-entry
/copyinstr(arg1) == "start"/
{
    self->trace = 1;
}

python$target:::function-return
/self->trace/
{
    printf("%s\n", copyinstr(arg1));
}
