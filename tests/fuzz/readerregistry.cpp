/*
 * Keeps one reader list, built on first use, so static Add objects can fill it before main.
 */
#include "readerregistry.h"

std::vector<FuzzReader>& ReaderRegistry::all()
{
    static std::vector<FuzzReader> readers;
    return readers;
}

ReaderRegistry::Add::Add(std::initializer_list<FuzzReader> readers)
{
    for (const FuzzReader& r : readers)
        all().push_back(r);
}
