/*
 * Builds a quick password by splitting the comma-separated alphabet into single symbols and
 * appending 15 of them, each picked at random.
 */
#include "entry_dialogs/add/quick_password.h"

#include "framework/random.h"
#include "framework/textfunctions.h"

namespace entry_dialogs {

const QString PasswordAlphabet = QStringLiteral(
    "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,"
    "v,w,x,y,z,1,2,3,4,5,6,7,8,9,0");

QString MakeQuickPassword() {
    const fw::Random random;
    const QStringList symbols = fw::Split(PasswordAlphabet, QStringLiteral(","));
    QString result;
    for (int i = 0; i < 15; ++i)
        result += symbols.at(random.InRange(0, 61));
    return result;
}

} // namespace entry_dialogs
