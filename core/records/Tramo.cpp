/*
 * Computes a section's weight from its structure's per-metre weight and its own pAc.
 */
#include "core/records/Tramo.h"

#include "core/records/Estrutura.h"

double Tramo::peso() const
{
    if (!est)
        return pAc;
    return pAc + comp * (cheia ? est->pCheia : est->pVazia);
}
