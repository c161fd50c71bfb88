CREATE OR REPLACE PACKAGE BODY billing AS
    FUNCTION total(p_id IN NUMBER) RETURN NUMBER IS
        v_total NUMBER;
    BEGIN
        SELECT SUM(amount) INTO v_total FROM invoices WHERE customer_id = p_id;
        RETURN NVL(v_total, 0);
    END total;
END billing;
/
