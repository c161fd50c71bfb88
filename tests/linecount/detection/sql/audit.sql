CREATE OR REPLACE FUNCTION audit_change() RETURNS trigger AS $$
BEGIN
    INSERT INTO audit_log (table_name, changed_at) VALUES (TG_TABLE_NAME, now());
    RETURN NEW;
END;
$$ LANGUAGE plpgsql;

CREATE TRIGGER items_audit AFTER UPDATE ON items
    FOR EACH ROW EXECUTE FUNCTION audit_change();
