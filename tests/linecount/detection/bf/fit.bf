/* Fit a nucleotide model to the alignment. */
LoadFunctionLibrary("GrabBag");

DataSet ds = ReadDataFile("data/sample.nex");
DataSetFilter filtered = CreateFilter(ds, 1);

HarvestFrequencies(freqs, filtered, 1, 1, 1);
fprintf(stdout, "Frequencies: ", freqs, "\n");
