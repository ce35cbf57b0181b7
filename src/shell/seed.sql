-- Rows of a new database. The capture post (M00ENT) stays empty: the program asks for it at first start.

-- The built-in administrator, without password: the first log-on asks for one.
INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE, FUSUPASS, FUSUTIPUSU, FUSUSIGPAC, FUSUDIRPAN, FUSUDIRPSU,
                    FUSUDIRENV, FUSUDIRDER, FUSUDIRIDG, FUSUDIRSRA, FUSUNUMINT, FUSUMSDOS, FUSUINET, FUSUMODEM,
                    FUSUPROXY, fUsuMapas)
VALUES (100, '0001', 'ADMINISTRADOR', '', 'S', '', '', '', '', '', '', '', 0, 0, 0, 0, 0, '');

-- This template has had every upgrade step of the program's own list (Funciones::NivelPropioPrograma).
INSERT INTO M00NIV (FNIVNIVEL) VALUES (19);

-- Structure version of this template; the capture post records its own version in M00ENT.FENTVERSION.
PRAGMA user_version = 1450;
