-- The asset catalogue. Paths are relative to the assets folder and begin with "/".
--
-- The app lists assets in row order. Asset ids are therefore plain unique columns and not row ids: an asset can be
-- shown anywhere in its list while keeping the id that saved pictures know it by.

-- Deleted rows give their space back. This can only be asked for before the first table.
PRAGMA auto_vacuum = FULL;

CREATE TABLE stamp (id INTEGER NOT NULL UNIQUE, swf TEXT NOT NULL, icon TEXT NOT NULL);

CREATE TABLE frame (
    id INTEGER NOT NULL UNIQUE,
    square_swf TEXT NOT NULL,
    wide_swf TEXT NOT NULL,
    tall_swf TEXT NOT NULL,
    icon TEXT NOT NULL
);

-- The offsets are pixels at a font size of 90.
CREATE TABLE font (
    id INTEGER NOT NULL UNIQUE,
    swf TEXT NOT NULL,
    ttf TEXT NOT NULL DEFAULT '',
    icon TEXT NOT NULL,
    name TEXT NOT NULL,
    offsetX INTEGER NOT NULL DEFAULT 0,
    offsetY INTEGER NOT NULL DEFAULT 0,
    offsetW INTEGER NOT NULL DEFAULT 0,
    offsetH INTEGER NOT NULL DEFAULT 0,
    leftSpace INTEGER NOT NULL DEFAULT 0,
    rightSpace INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE pattern (
    id INTEGER NOT NULL UNIQUE,
    swf TEXT NOT NULL,
    png TEXT NOT NULL DEFAULT '',
    icon TEXT NOT NULL,
    name TEXT NOT NULL DEFAULT '',
    animated INTEGER NOT NULL DEFAULT 0
);

-- The preset with the lowest `sort` styles every new text.
CREATE TABLE preset (id INTEGER NOT NULL UNIQUE, xml TEXT, icon TEXT NOT NULL, sort INTEGER NOT NULL DEFAULT 1000);

CREATE TABLE callout (id INTEGER NOT NULL UNIQUE, swf TEXT NOT NULL, icon TEXT NOT NULL, xml TEXT);

-- The templates that the chooser offers; `file` is the square package.
CREATE TABLE template_meme (
    id INTEGER NOT NULL UNIQUE,
    file TEXT NOT NULL,
    file_landscape TEXT NOT NULL,
    file_portrait TEXT NOT NULL,
    thumb TEXT NOT NULL
);

-- The sample photos.
CREATE TABLE meme (id INTEGER NOT NULL UNIQUE, file TEXT NOT NULL, thumb TEXT NOT NULL, name TEXT NOT NULL);

CREATE TABLE cutout (id INTEGER NOT NULL UNIQUE, gid TEXT NOT NULL, size INTEGER NOT NULL DEFAULT 0);

-- The remaining tables ship empty. Installing an asset package fills them.

CREATE TABLE template (
    id INTEGER NOT NULL UNIQUE,
    file TEXT,
    thumb TEXT,
    preview TEXT,
    name TEXT,
    frames INTEGER NOT NULL DEFAULT 0,
    animated INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE package (id TEXT NOT NULL PRIMARY KEY, name TEXT);
CREATE TABLE asset_package (id INTEGER PRIMARY KEY, aid INTEGER NOT NULL, pid TEXT NOT NULL, type INTEGER NOT NULL);
CREATE TABLE cat_packages (id INTEGER PRIMARY KEY);
CREATE TABLE package_category (id INTEGER PRIMARY KEY, pid TEXT NOT NULL, cid INTEGER NOT NULL);

CREATE TABLE cat_stamps (id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL DEFAULT 0, name TEXT);
CREATE TABLE stamp_category (id INTEGER PRIMARY KEY, aid INTEGER NOT NULL, cid INTEGER NOT NULL);

CREATE TABLE cat_frames (id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL DEFAULT 0, name TEXT);
CREATE TABLE frame_category (id INTEGER PRIMARY KEY, aid INTEGER NOT NULL, cid INTEGER NOT NULL);
