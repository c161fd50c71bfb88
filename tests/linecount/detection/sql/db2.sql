--#SET TERMINATOR @
CREATE PROCEDURE raise_salary (IN p_dept CHAR(3), IN p_pct DECIMAL(4,2))
LANGUAGE SQL
BEGIN ATOMIC
    UPDATE employee SET salary = salary * (1 + p_pct / 100) WHERE workdept = p_dept;
END@
