SET NOCOUNT ON;
GO

CREATE PROCEDURE dbo.RecentOrders @Days INT = 7
AS
BEGIN
    DECLARE @Since DATETIME = DATEADD(day, -@Days, GETDATE());
    SELECT * FROM [dbo].[Orders] WHERE Placed >= @Since;
END
GO
