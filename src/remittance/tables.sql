-- Remittance to the paying agency: remittances of applications, the applicants' document history and the
-- entity reference tables the remittance checks read.

-- One row per remittance of applications that sent at least one application. FREMESPECI marks a remittance of
-- incomplete applications; it was added to existing databases after the other columns, and is written here as that
-- addition leaves the statement.
CREATE TABLE D00REM (
    Id INTEGER,
    FREMCODIGO INTEGER,          -- remittance number (counter FENTNENVIO of M00ENT)
    FREMCODENT TEXT,             -- entity code of the office that sent it
    FREMFECEMI TEXT,             -- moment of sending, "yyyy-mm-dd hh:mm:ss"
    FREMCODUSU TEXT,             -- user who sent it
    FREMINTER INTEGER,
    FREMIMPORT INTEGER,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT '', FREMESPECI INTEGER DEFAULT 0);
CREATE UNIQUE INDEX D00REM_Id ON D00REM (Id);
CREATE INDEX D00REM_Codigo ON D00REM (FREMCODIGO);

-- Kept beside D00REM; the imports never copy it.
CREATE TABLE D00RES (
    Id INTEGER,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00RES_Id ON D00RES (Id);

-- The copies that this database's remittance runs are giving to a target under their temporary names: one row
-- per copy (the kind's file prefix, the number, the emission moment as the remittance's row keeps it, and the path
-- of the database file whose run made it), committed before the copy is written and deleted once the copy has its
-- final name or is removed. A copy that this database did not record here, or whose row names another file (this
-- database is a copy of that one), is never removed by it. FCTMRUTABD was added after the other columns, and is
-- written here as that addition leaves the statement.
CREATE TABLE M00CTM (
    FCTMCLASE TEXT,
    FCTMNUMERO INTEGER,
    FCTMFECEMI TEXT
, FCTMRUTABD TEXT);

-- The numbers a remittance run of this database passed over because a file of that number, none of this
-- workstation's working files, was already where a remittance file goes: one row per kind's file prefix, number and
-- office, written with the remittance that took a later number, with the applicants that file carried (FNPABLOQUES,
-- one CIF/NIF a line), read by that run. Null where the run could not read it (a copy under a temporary name, a
-- folder, a file it could not open) and in rows recorded before the column: what went out under that number is
-- unknown. FNPABLOQUES was added after the other columns, and is written here as that addition leaves the statement.
CREATE TABLE M00NPA (
    FNPACLASE TEXT,
    FNPANUMERO INTEGER,
    FNPACODENT TEXT
, FNPABLOQUES TEXT);

-- The kinds of remittance (their file prefix) whose numbering a restore could not keep: the replaced database could
-- not be read, so the office may have sent numbers past the restored counter. The next run of the kind takes its
-- number past every number of the office found where runs write, and deletes the row in its recording.
CREATE TABLE M00NNC (
    FNNCCLASE TEXT
);

-- Documents an applicant has already delivered in a remitted presentation; rebuilt per remitted applicant.
CREATE TABLE D00HLC (
    Id INTEGER,
    FHLCCIFNIF TEXT,
    FHLCCODDOC INTEGER,          -- document code, M00LCO.FLCOCODIGO
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00HLC_Id ON D00HLC (Id);
CREATE INDEX D00HLC_CifNif ON D00HLC (FHLCCIFNIF);

-- Entity numbers (characters 4-5 of an entity code).
CREATE TABLE M00NEN (
    FNENCODIGO TEXT,
    FNENNOMBRE TEXT,
    FNENCIF TEXT
);

-- Offices of collaborating entities entitled to capture applications.
CREATE TABLE M00CEC (
    FCECCOLABO TEXT,             -- entity number + office, six characters
    FCECCODPRV TEXT              -- "0" + province
);

-- Sketch points drawn for a declared parcel, in UTM coordinates; they come in with imported applications.
CREATE TABLE D00CRQ (
    Id INTEGER,
    FCRQCIFNIF TEXT,
    FCRQCODSOL INTEGER,
    FCRQNUMIMP INTEGER,          -- form of the parcel
    FCRQPARCE INTEGER,           -- parcel number within the form
    FCRQPOLIGO INTEGER,          -- polygon of the sketch
    FCRQORDEN INTEGER,           -- point within its polygon
    FCRQUTM_X REAL,
    FCRQUTM_Y REAL,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00CRQ_Id ON D00CRQ (Id);
CREATE INDEX D00CRQ_Solicitud ON D00CRQ (FCRQCIFNIF, FCRQCODSOL);

-- Olive sketch rows of a declared parcel; they come in with imported applications.
CREATE TABLE D00CRS (
    Id INTEGER,
    FCRSCIFNIF TEXT,
    FCRSCODSOL INTEGER,
    FCRSNUMIMP INTEGER,          -- form of the parcel
    FCRSNUMPA INTEGER,           -- parcel number within the form
    FCRSCODPRV TEXT,
    FCRSCODMUN TEXT,
    FCRSPOLIGO INTEGER,
    FCRSPARCE INTEGER,           -- SIGPAC parcel
    FCRSRECINT INTEGER,
    FCRSTIPOLI TEXT,             -- olive type
    FCRSUTM_X REAL,
    FCRSUTM_Y REAL,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00CRS_Id ON D00CRS (Id);
CREATE INDEX D00CRS_Solicitud ON D00CRS (FCRSCIFNIF, FCRSCODSOL);
