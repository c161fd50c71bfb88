MODULE Hello;

	IMPORT StdLog;

	PROCEDURE Do*;
	BEGIN
		StdLog.String("Hello, world"); StdLog.Ln
	END Do;

END Hello.
