#version 120
// The alpha map of the filter pass: every character of a filtered template
// writes its filter strength ("alpha", 0 to 1) into the map.

uniform float alpha;

void main()
{
    gl_FragColor = vec4(1.0, 1.0, 1.0, alpha);
}
