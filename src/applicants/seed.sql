-- Reference rows of the applicant register and its import table list rows.

-- Applicant tables travel with an imported application; the one-row tables also with an incidence sheet.
-- D00DAX only stages another farmer's entitlements while they are picked, so it never travels.
INSERT INTO M00IMP (FIMPTABLA, fImpSol, fImpInc) VALUES
    ('SOL', 1, 1),
    ('BSO', 1, 1),
    ('NOT', 1, 1),
    ('PCA', 1, 0),
    ('EXP', 1, 0),
    ('CRO', 1, 0),
    ('DER', 1, 0),
    ('DAX', 0, 0),
    ('DPE', 1, 1);

INSERT INTO M00USS (FUSSCODIGO, FUSSNOMUSO) VALUES
    ('AG', 'CORRIENTES Y SUPERFICIES DE AGUA'),
    ('CA', 'VIALES'),
    ('CF', 'CITRICOS-FRUTAL'),
    ('CI', 'CITRICOS'),
    ('CS', 'CITRICOS-FRUTAL DE CASCARA'),
    ('CV', 'CITRICOS-VIÑEDO'),
    ('ED', 'EDIFICACIONES'),
    ('FF', 'FRUTAL DE CASCARA-FRUTAL'),
    ('FL', 'FRUTAL DE CASCARA-OLIVAR'),
    ('FO', 'FORESTAL'),
    ('FS', 'FRUTOS SECOS'),
    ('FV', 'FRUTAL DE CASCARA-VIÑEDO'),
    ('FY', 'FRUTALES'),
    ('IM', 'IMPRODUCTIVOS'),
    ('IV', 'INVERNADEROS Y CULTIVOS BAJO PLASTICO'),
    ('OC', 'OLIVAR-CITRICOS'),
    ('OF', 'OLIVAR-FRUTAL'),
    ('OV', 'OLIVAR'),
    ('PA', 'PASTO CON ARBOLADO'),
    ('PR', 'PASTO ARBUSTIVO'),
    ('PS', 'PASTIZAL'),
    ('TA', 'TIERRA ARABLE'),
    ('TH', 'HUERTA'),
    ('VF', 'VIÑEDO-FRUTAL'),
    ('VI', 'VIÑEDO'),
    ('VO', 'VIÑEDO-OLIVAR'),
    ('ZC', 'ZONA CONCENTRADA NO INCLUIDA EN LA ORTOFOTO'),
    ('ZU', 'ZONA URBANA'),
    ('ZV', 'ZONA CENSURADA');

INSERT INTO M00ANI (FANICODIGO, FANINOMBRE) VALUES
    ('T', 'BOV. MACHO'),
    ('V', 'VACA');

-- A male has no type: the empty code keeps male ear tags in the lists that join this table.
INSERT INTO M00TAN (FTANCODIGO, FTANNOMBRE) VALUES
    ('V', 'VACA NODRIZA'),
    ('N', 'NOVILLA'),
    ('', '');

INSERT INTO M00TDE (FTDECODIGO, FTDENOMBRE) VALUES
    (1, 'RETIRADA'),
    (2, 'NORMAL'),
    (3, 'ESPECIAL');

INSERT INTO M00ORI (FORICODIGO, FORINOMBRE) VALUES
    ('01', 'ASIGNACION INICIAL'),
    ('02', 'RESERVA');

-- The region's provinces.
INSERT INTO M00CEX (fCEXCodigo, fCEXMatricula) VALUES
    ('03', 'AV'),
    ('09', 'BR'),
    ('16', 'CV'),
    ('27', 'LS'),
    ('30', 'MR'),
    ('37', 'SV'),
    ('44', 'TM'),
    ('50', 'ZR');
