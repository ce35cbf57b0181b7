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
