-- Import table list rows of the application file's tables: they travel with an imported application.
INSERT INTO M00IMP (FIMPTABLA, fImpSol, fImpInc) VALUES
    ('DEC', 1, 0),
    ('DE1', 1, 0),
    ('DE2', 1, 0),
    ('DE3', 1, 0),
    ('P17', 1, 0),
    ('DGN', 1, 0);
