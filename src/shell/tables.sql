-- Tables of the shell: capture post, users, exclusive mark and the import table list.
-- Layout shared by every table of the program: Id first, the table's own columns, then the common columns
-- (Usuario, Fecha_Modificacion, Bloqueo) where the table carries them; columns added by later versions go last.
-- Dates are ISO text, flags 1/0, decimals REAL.

-- The capture post: one row, written by the capture-post window. Empty in a new database.
CREATE TABLE M00ENT (
    Id INTEGER,
    FENTCODIGO TEXT,
    FENTNOMBRE TEXT,
    FENTRESPON TEXT,
    FENTNIFRES TEXT,
    FENTCARGO TEXT,
    FENTNENVIO INTEGER,
    FENTREMAMB INTEGER,
    FENTREMINC INTEGER,
    FENTREMSIP INTEGER,
    FENTIXENWEB TEXT,
    FENTVERSION TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT
);
CREATE UNIQUE INDEX M00ENT_Id ON M00ENT (Id);

-- The level of the program's own upgrade steps that the database has had; kept apart from FENTVERSION, which the
-- agency's files carry. One row.
CREATE TABLE M00NIV (
    FNIVNIVEL INTEGER
);

-- Users. FUSUPASS holds an Argon2id string or is empty (no password).
CREATE TABLE M00USU (
    Id INTEGER,
    FUSUCODIGO TEXT,
    FUSUNOMBRE TEXT,
    FUSUPASS TEXT,
    FUSUTIPUSU TEXT,
    FUSUSIGPAC TEXT,
    FUSUDIRPAN TEXT,
    FUSUDIRPSU TEXT DEFAULT '',
    FUSUDIRENV TEXT,
    FUSUDIRDER TEXT,
    FUSUDIRIDG TEXT,
    FUSUDIRSRA TEXT,
    FUSUNUMINT INTEGER,
    FUSUMSDOS INTEGER,
    FUSUINET INTEGER,
    FUSUMODEM INTEGER,
    FUSUPROXY INTEGER,
    fUsuMapas TEXT,
    Ultimo_Login TEXT,
    Usuario TEXT,
    Fecha_Modificacion TEXT,
    Bloqueo TEXT DEFAULT ''
);
CREATE UNIQUE INDEX M00USU_Id ON M00USU (Id);
-- The code names the user's presence file and parameter table: two users must never share it.
CREATE UNIQUE INDEX M00USU_Codigo ON M00USU (FUSUCODIGO);

-- Read while an exclusive process runs; it holds no data of its own.
CREATE TABLE M00RED (
    FREDMARCA TEXT
);

-- Which data tables travel with an imported application (fImpSol) or incidence sheet (fImpInc).
-- Every table D00xxx needs its row here, or the program refuses to start.
CREATE TABLE M00IMP (
    FIMPTABLA TEXT,
    fImpSol INTEGER,
    fImpInc INTEGER
);
CREATE UNIQUE INDEX M00IMP_Tabla ON M00IMP (FIMPTABLA);

-- Municipalities by province and INE code, with their province and comarca names.
CREATE VIEW "Municipios INE" AS
SELECT M00MUN.FMUNCODPRV, M00MUN.FMUNCODMUN, M00MUN.FMUNNOMBRE, M00MUN.FMUNCODCOM, M00MUN.FMUNCATAST,
       M00MUN.FMUNDESFAV, M00PRV.FPRVCODPRV, M00PRV.FPRVNOMBRE, M00COM.FCOMNOMBRE
FROM M00MUN
INNER JOIN M00PRV ON M00PRV.FPRVCODPRV = M00MUN.FMUNCODPRV
LEFT JOIN M00COM ON M00COM.FCOMCODPRV = M00MUN.FMUNCODPRV AND M00COM.FCOMCODCOM = M00MUN.FMUNCODCOM;
