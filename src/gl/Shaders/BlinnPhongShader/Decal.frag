#version 120
// Lit picture objects, fragment stage, Decal mode: the texture over the lit colour by its alpha
// (C = Cf (1 - At) + Ct At, A = Af), as the fixed pipeline's GL_DECAL does.

uniform sampler2D the_texture;
uniform int the_light_count;

varying vec3 eye_position;
varying vec3 eye_normal;

// The light that reaches this pixel from the first the_light_count OpenGL
// lights, by the Blinn-Phong model: `material` is the lit material colour
// (the lights' products with the front material, with the scene ambient),
// `incoming` the same without the material's ambient and diffuse colours
// (for a texture that takes the material's place), `highlight` the specular
// part.
void blinn_phong(out vec4 material, out vec3 incoming, out vec3 highlight)
{
    vec3 normal = normalize(eye_normal);
    if (!gl_FrontFacing)
        normal = -normal;
    vec3 view = normalize(-eye_position);
    material = gl_FrontLightModelProduct.sceneColor;
    incoming = gl_LightModel.ambient.rgb;
    highlight = vec3(0.0);
    for (int i = 0; i < gl_MaxLights; ++i) {
        if (i >= the_light_count)
            break;
        vec3 toLight;
        float attenuation = 1.0;
        if (gl_LightSource[i].position.w == 0.0) {
            toLight = normalize(gl_LightSource[i].position.xyz);
        } else {
            vec3 offset = gl_LightSource[i].position.xyz / gl_LightSource[i].position.w - eye_position;
            float distance = length(offset);
            toLight = offset / max(distance, 1e-6);
            attenuation = 1.0 / (gl_LightSource[i].constantAttenuation
                                 + gl_LightSource[i].linearAttenuation * distance
                                 + gl_LightSource[i].quadraticAttenuation * distance * distance);
            if (gl_LightSource[i].spotCutoff <= 90.0) {
                float spot = dot(-toLight, normalize(gl_LightSource[i].spotDirection));
                attenuation *= spot < gl_LightSource[i].spotCosCutoff
                                   ? 0.0
                                   : pow(max(spot, 0.0), gl_LightSource[i].spotExponent);
            }
        }
        float diffuse = max(dot(normal, toLight), 0.0);
        float specular = 0.0;
        if (diffuse > 0.0) {
            float facing = max(dot(normal, normalize(toLight + view)), 0.0);
            specular = facing > 0.0 ? pow(facing, max(gl_FrontMaterial.shininess, 1.0)) : 0.0;
        }
        material += attenuation * (gl_FrontLightProduct[i].ambient + gl_FrontLightProduct[i].diffuse * diffuse);
        incoming += attenuation * (gl_LightSource[i].ambient.rgb + gl_LightSource[i].diffuse.rgb * diffuse);
        highlight += attenuation * gl_FrontLightProduct[i].specular.rgb * specular;
    }
    material.a = gl_FrontMaterial.diffuse.a;
}

void main()
{
    vec4 material;
    vec3 incoming;
    vec3 highlight;
    blinn_phong(material, incoming, highlight);
    vec4 texel = texture2D(the_texture, gl_TexCoord[0].st);
    vec3 colour = mix(material.rgb, texel.rgb, texel.a) + highlight;
    gl_FragColor = vec4(clamp(colour, 0.0, 1.0), material.a);
}
