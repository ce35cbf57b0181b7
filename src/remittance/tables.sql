-- Remittance to the paying agency: remittances of applications, the applicants' document history and the
-- entity reference tables the remittance checks read.

-- One row per remittance of applications that sent at least one application.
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
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00REM_Id ON D00REM (Id);

-- Kept beside D00REM; the imports never copy it.
CREATE TABLE D00RES (
    Id INTEGER,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX D00RES_Id ON D00RES (Id);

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
