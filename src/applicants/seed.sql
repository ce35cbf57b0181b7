-- Import table list rows of the applicant register's tables.
INSERT INTO M00IMP (FIMPTABLA, fImpSol, fImpInc) VALUES
    ('SOL', 1, 1),
    ('BSO', 1, 1),
    ('NOT', 1, 1);
