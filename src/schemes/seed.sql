-- Import table list: these tables travel with an imported application, never with an incidence sheet.
INSERT INTO M00IMP (FIMPTABLA, fImpSol, fImpInc) VALUES
    ('CTR', 1, 0),
    ('CTA', 1, 0),
    ('DAP', 1, 0),
    ('CBN', 1, 0),
    ('CNL', 1, 0),
    ('AUT', 1, 0),
    ('TSU', 1, 0),
    ('TSF', 1, 0),
    ('ICR', 1, 0),
    ('ADI', 1, 0),
    ('ALD', 1, 0),
    ('AIN', 1, 0);

-- Integrated production groups (ID as text, as the version steps compare it; TIPO 2 rice, 3 olive grove,
-- 4 alfalfa, 5 sugar beet). Names as corrected by version 1409; 999 as set by version 1411.
INSERT INTO M00API (ID, CIF, TIPO, NOMBRE) VALUES
    ('001', 'F03000015', 2, 'API ARROZ 01 DE MERIDANIA S.COOP.'),
    ('002', 'F09000027', 3, 'API OLIVAR 02 DE MERIDANIA S.COOP.'),
    ('003', 'F16000036', 4, 'API ALFALFA 03 DE MERIDANIA S.COOP.'),
    ('004', 'F27000041', 5, 'API REMOLACHA 04 DE MERIDANIA S.COOP.'),
    ('005', 'F30000053', 2, 'API ARROZ 05 DE MERIDANIA S.COOP.'),
    ('006', 'F37000064', 3, 'API OLIVAR 06 DE MERIDANIA S.COOP.'),
    ('007', 'F44000073', 4, 'API ALFALFA 07 DE MERIDANIA S.COOP.'),
    ('008', 'F50000082', 5, 'API REMOLACHA 08 DE MERIDANIA S.COOP.'),
    ('009', 'F03000098', 2, 'API ARROZ 09 DE MERIDANIA S.COOP.'),
    ('010', 'F09000100', 3, 'API OLIVAR 10 DE MERIDANIA S.COOP.'),
    ('011', 'F16000119', 4, 'API ALFALFA 11 DE MERIDANIA S.COOP.'),
    ('012', 'F27000124', 5, 'API REMOLACHA 12 DE MERIDANIA S.COOP.'),
    ('013', 'F30000137', 2, 'API ARROZ 13 DE MERIDANIA S.COOP.'),
    ('014', 'F37000148', 3, 'API OLIVAR 14 DE MERIDANIA S.COOP.'),
    ('015', 'F44000156', 4, 'API ALFALFA 15 DE MERIDANIA S.COOP.'),
    ('016', 'F50000165', 5, 'API REMOLACHA 16 DE MERIDANIA S.COOP.'),
    ('017', 'F03000171', 2, 'API ARROZ 17 DE MERIDANIA S.COOP.'),
    ('018', 'F09000183', 3, 'API OLIVAR 18 DE MERIDANIA S.COOP.'),
    ('019', 'F16000192', 4, 'API ALFALFA 19 DE MERIDANIA S.COOP.'),
    ('020', 'F27000207', 5, 'API REMOLACHA 20 DE MERIDANIA S.COOP.'),
    ('021', 'F30000210', 2, 'API ARROZ 21 DE MERIDANIA S.COOP.'),
    ('022', 'F37000221', 3, 'API OLIVAR 22 DE MERIDANIA S.COOP.'),
    ('023', 'F44000230', 4, 'API ALFALFA 23 DE MERIDANIA S.COOP.'),
    ('024', 'F50000249', 5, 'API REMOLACHA 24 DE MERIDANIA S.COOP.'),
    ('025', 'F03000254', 2, 'API ARROZ 25 DE MERIDANIA S.COOP.'),
    ('026', 'F09000266', 3, 'API OLIVAR 26 DE MERIDANIA S.COOP.'),
    ('027', 'F16000275', 4, 'API ALFALFA 27 DE MERIDANIA S.COOP.'),
    ('028', 'F27000280', 5, 'API REMOLACHA 28 DE MERIDANIA S.COOP.'),
    ('029', 'F30000293', 2, 'API ARROZ 29 DE MERIDANIA S.COOP.'),
    ('030', 'F37000304', 3, 'API OLIVAR 30 DE MERIDANIA S.COOP.'),
    ('031', 'F44000313', 4, 'API ALFALFA 31 DE MERIDANIA S.COOP.'),
    ('032', 'F50000322', 5, 'API REMOLACHA 32 DE MERIDANIA S.COOP.'),
    ('033', 'F03000338', 2, 'API ARROZ 33 DE MERIDANIA S.COOP.'),
    ('999', '', 2, 'OTRAS ...');

-- Recognised nut producer organisations; 1999 (row 62) stands for the others. Rows 64 and 65 are those
-- version 1406 writes.
INSERT INTO M00PHF (Id, FPHFNUMREG, FPHFNOMBRE, FPHFCIFNIF) VALUES
    (60, 3001, 'OPFH FRUTOS SECOS DE ALTAVERA S.A.T.', 'F03001013'),
    (61, 3002, 'OPFH ALMENDRA DE CORVALES S.COOP.', 'F16001026'),
    (62, 1999, 'OTRAS ORGANIZACIONES NO RECONOCIDAS', ''),
    (63, 3003, 'OPFH CASCARA DE MIRANTE S.A.T.', 'F30001036'),
    (64, 3004, 'OPFH NOGALES DE SALVADA S.COOP.', 'F37001047'),
    (65, 3005, 'OPFH FRUTOS SECOS DE ZARCEDA S.A.T.', 'F50001056');

-- Reasons for an afforestation subrogation and their details, in the order of the SUB-FOR form's code table.
INSERT INTO M00MSF (FMSFCODIGO, FMSFNOMBRE) VALUES
    ('01', 'Fuerza Mayor'),
    ('02', 'Transmisión del bien'),
    ('03', 'Cambios');
INSERT INTO M00DSF (FDSFCODMOT, FDSFCODIGO, FDSFNOMBRE) VALUES
    ('01', '01', 'Defunción'),
    ('01', '02', 'Incapacidad laboral permanente'),
    ('01', '03', 'Otros'),
    ('02', '01', 'Venta'),
    ('02', '02', 'Arrendamiento'),
    ('02', '03', 'Cesión'),
    ('02', '04', 'Herencia'),
    ('02', '05', 'Jubilación anticipada'),
    ('02', '06', 'Otros'),
    ('03', '01', 'Fusión, Abs., Escis.'),
    ('03', '02', 'Cambio pers. jurídica'),
    ('03', '03', 'Transform. Societaria'),
    ('03', '04', 'Otros');
