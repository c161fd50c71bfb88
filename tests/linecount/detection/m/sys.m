Sys: module
{
	PATH:	con "$Sys";

	FD: adt
	{
		fd:	int;
	};

	fildes:	fn(fd: int): ref FD;
	print:	fn(s: string, *): int;
	sleep:	fn(period: int): int;
};
