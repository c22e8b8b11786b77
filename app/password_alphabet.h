#pragma once

// The 62 letters and digits, comma-separated ("A" to "Z", "a" to "z", then "1" to "9" and "0"),
// that quick passwords are drawn from; also the password generator's set when every character
// class is ticked.
inline constexpr char PasswordAlphabet[] =
    "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,"
    "v,w,x,y,z,1,2,3,4,5,6,7,8,9,0";
