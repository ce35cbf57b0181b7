-- Version step 1450: the last changes of release 14.5.0. The database now has this release's structure.
PRAGMA user_version = 1450;
