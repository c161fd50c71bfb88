-- Archive the orders of a closed year.
DELIMITER //
CREATE PROCEDURE archive_year(IN y INT)
BEGIN
    IF y < YEAR(CURDATE()) THEN
        INSERT INTO orders_archive SELECT * FROM orders WHERE YEAR(placed) = y;
        DELETE FROM orders WHERE YEAR(placed) = y;
    END IF;
END //
DELIMITER ;
