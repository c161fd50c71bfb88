-- The schema; the old import went through a PL/SQL package we no longer run.
CREATE TABLE items (
    id    INTEGER PRIMARY KEY,
    name  VARCHAR(100) NOT NULL,
    price NUMERIC(10, 2)
);
CREATE INDEX items_name ON items (name);
