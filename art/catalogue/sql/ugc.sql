-- The user's saved pictures and cutouts, at schema version 1.
--
-- Never change this file to change the schema: databases that users already have are brought up to date by the
-- app's patches, and a new database goes through the same patches at the first start.

-- Deleted rows give their space back. This can only be asked for before the first table.
PRAGMA auto_vacuum = FULL;

CREATE TABLE my_zumbo (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT,
    gid TEXT,
    width INTEGER,
    height INTEGER,
    animated INTEGER DEFAULT 0,
    frames INTEGER DEFAULT 0,
    framerate INTEGER DEFAULT 0,
    size INTEGER,
    type INTEGER,
    date DATETIME DEFAULT CURRENT_TIMESTAMP
);

CREATE TABLE cutout (id INTEGER PRIMARY KEY AUTOINCREMENT, gid TEXT, size INTEGER);
