-- Import list rows of the remittance tables: remittance records are never copied; the document history and the
-- parcel sketches go with an application.
INSERT INTO M00IMP (FIMPTABLA, fImpSol, fImpInc) VALUES
    ('REM', 0, 0),
    ('RES', 0, 0),
    ('HLC', 1, 0),
    ('CRQ', 1, 0),
    ('CRS', 1, 0);

-- Entity numbers of the region: the agency's own receiving offices, the collaborating entities, and the two
-- numbers (98, 99) whose capture posts are restricted.
INSERT INTO M00NEN (FNENCODIGO, FNENNOMBRE, FNENCIF) VALUES
    ('01', 'SERVICIO DE AYUDAS AGRARIAS DE MERIDANIA', 'S0100001J'),
    ('10', 'ORGANIZACIÓN AGRARIA DE LOS LLANOS', 'G03000104'),
    ('11', 'UNIÓN DE COOPERATIVAS DE MERIDANIA', 'F09000117'),
    ('12', 'CAJA RURAL DE MERIDANIA', 'F16000122'),
    ('13', 'ASOCIACIÓN DE JÓVENES AGRICULTORES DE MERIDANIA', 'G27000136'),
    ('98', 'SERVICIOS CENTRALES DE AYUDAS', 'S0100098F'),
    ('99', 'CENTRO DE FORMACIÓN AGRARIA', 'S0100099G');

-- Offices of the collaborating entities entitled to capture applications (entity number + office), and the
-- provinces where collaborating entities work ("0" + province); the entity-code check looks both up.
INSERT INTO M00CEC (FCECCOLABO, FCECCODPRV) VALUES
    ('100001', '003'),
    ('100002', '009'),
    ('110001', '016'),
    ('110002', '027'),
    ('120001', '030'),
    ('120002', '037'),
    ('130001', '044'),
    ('130002', '050');
