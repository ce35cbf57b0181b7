-- Import table list: these tables travel with an imported application, never with an incidence sheet.
INSERT INTO M00IMP (FIMPTABLA, fImpSol, fImpInc) VALUES
    ('PGR', 1, 0),
    ('DPG', 1, 0),
    ('VN0', 1, 0),
    ('OVC', 1, 0),
    ('LAC', 1, 0),
    ('SM1', 1, 0),
    ('RAZ', 1, 0),
    ('EX4', 1, 0),
    ('SM2', 1, 0),
    ('SM4', 1, 0),
    ('GAN', 1, 0),
    ('PRO', 1, 0),
    ('RPG', 1, 0),
    ('BAJ', 1, 0),
    ('BAC', 1, 0),
    ('TRA', 1, 0),
    ('TRE', 1, 0),
    ('TRC', 1, 0);

-- Species of agri-environment sub-measure 4 (organic livestock).
INSERT INTO M00SP4 (FSP4CODESP, FSP4NOMESP) VALUES
    ('01', 'BOVINO'),
    ('02', 'OVINO'),
    ('03', 'CAPRINO'),
    ('04', 'PORCINO'),
    ('05', 'EQUINO'),
    ('06', 'AVES'),
    ('07', 'CONEJOS'),
    ('08', 'ABEJAS');
